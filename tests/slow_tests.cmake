# Test cases measured over about 2 s in the release or the sanitizer tree (ctest's timings,
# Testing/Temporary/CTestCostData.txt): labelled slow, so `ctest -LE slow` gives a quick round in
# either. set_tests_properties replaces a test's labels, so cases of the GL programs (see
# CMakeLists.txt) keep gl here. Slow scenarios are listed in CMakeLists.txt.
set_tests_properties(
  StoreKill.NoReturnedWriteIsLostAcrossKills
  SqliteStoreFile.AWriteThatCannotReachTheFileWarnsOnceAndKeepsTheValue
  DemoRun.ALevelThatCannotBeFinishedStopsItWithStatusOne
  DemoRun.PlaysTheWholeCareerFromAFreshStoreAndLeavesThePlayersStoreAlone
  ZoneDispatch.AConsumedZoneDoesNothingWhenEnteredAgain
  ZoneDispatch.EveryTagRunsItsStepsWithItsDragsAndLength
  PROPERTIES LABELS slow)
set_tests_properties(
  GameRuns.TheCareerPlaysTheSameTwiceInOneProcess
  RunnerProgram.BadCommandLinesAreRefusedWithStatusTwo
  PROPERTIES LABELS "gl;slow")
