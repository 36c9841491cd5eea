# Test cases measured over about 2 s in the release or the sanitizer tree (ctest's timings,
# Testing/Temporary/CTestCostData.txt): labelled slow, so `ctest -LE slow` gives a quick round in
# either. set_tests_properties replaces a test's labels, so cases of the GL programs (see
# CMakeLists.txt) keep gl here. Slow scenarios are listed in CMakeLists.txt.
set_tests_properties(
  StoreKill.NoReturnedWriteIsLostAcrossKills
  ProgramKill.EveryTracedWriteSurvivesAKillAtAnyMoment
  SqliteStoreFile.AWriteThatCannotReachTheFileWarnsOnceAndKeepsTheValue
  DemoRun.ALevelThatCannotBeFinishedStopsItWithStatusOne
  DemoRun.PlaysTheWholeCareerFromAFreshStoreAndLeavesThePlayersStoreAlone
  ZoneDispatch.AConsumedZoneDoesNothingWhenEnteredAgain
  ZoneDispatch.EveryTagRunsItsStepsWithItsDragsAndLength
  UnusableStoreFile.AFileLockedByAnotherProgramIsNotMoved
  PROPERTIES LABELS slow)
set_tests_properties(
  GameRuns.TheCareerPlaysTheSameTwiceInOneProcess
  RunnerProgram.BadCommandLinesAreRefusedWithStatusTwo
  GlWeatherShot.EachWeatherShowsAndNightIsDarkAndRainGrey
  GlGarageBackdrop.TheSelectedVehicleStandsOnTheTurntableBehindTheMenu
  GlPhotoInset.ThePhotosFootShowsTheGroundNotTheClearColour
  PROPERTIES LABELS "gl;slow")

# The longest cases start first in a parallel run (ctest -j), so none of them is left running
# alone at the end. A fresh clone has no timings of its own (CTestCostData.txt) to order by;
# these are the sanitizer tree's seconds on two cores, the slowest place the tests run. Tests
# added by add_test (scenarios, the scenes check) get theirs in CMakeLists.txt.
set(OFFROAD_TEST_COSTS
  GlWeatherShot.EachWeatherShowsAndNightIsDarkAndRainGrey 24
  ProgramKill.EveryTracedWriteSurvivesAKillAtAnyMoment 16
  StoreKill.NoReturnedWriteIsLostAcrossKills 9
  GameRuns.TheCareerPlaysTheSameTwiceInOneProcess 8
  DemoRun.ALevelThatCannotBeFinishedStopsItWithStatusOne 5
  DemoRun.PlaysTheWholeCareerFromAFreshStoreAndLeavesThePlayersStoreAlone 4
  GlGarageBackdrop.TheSelectedVehicleStandsOnTheTurntableBehindTheMenu 3
  GlPhotoInset.ThePhotosFootShowsTheGroundNotTheClearColour 7)
while(OFFROAD_TEST_COSTS)
  list(POP_FRONT OFFROAD_TEST_COSTS test cost)
  set_tests_properties("${test}" PROPERTIES COST ${cost})
endwhile()
