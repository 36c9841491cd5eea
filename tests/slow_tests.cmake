# Test cases measured over about 2 s in the release or the sanitizer tree (ctest's timings,
# Testing/Temporary/CTestCostData.txt): labelled slow, so `ctest -LE slow` gives a quick round in
# either. set_tests_properties replaces a test's labels, so a slow GL case would name gl here too.
# Slow scenarios are listed in CMakeLists.txt.
set_tests_properties(
  StoreKill.NoReturnedWriteIsLostAcrossKills
  SqliteStoreFile.AWriteThatCannotReachTheFileWarnsOnceAndKeepsTheValue
  DemoRun.ALevelThatCannotBeFinishedStopsItWithStatusOne
  DemoRun.PlaysTheWholeCareerFromAFreshStoreAndLeavesThePlayersStoreAlone
  GameRuns.TheCareerPlaysTheSameTwiceInOneProcess
  ZoneDispatch.AConsumedZoneDoesNothingWhenEnteredAgain
  ZoneDispatch.EveryTagRunsItsStepsWithItsDragsAndLength
  RunnerProgram.BadCommandLinesAreRefusedWithStatusTwo
  PROPERTIES LABELS slow)
