# Test cases measured over about 2 s (ctest's timings, Testing/Temporary/CTestCostData.txt):
# labelled slow, so `ctest -LE slow` gives a quick round. set_tests_properties replaces a test's
# labels, so a slow scenario or GL case names its other label here too.
set_tests_properties(
  StoreKill.NoReturnedWriteIsLostAcrossKills
  SqliteStoreFile.AWriteThatCannotReachTheFileWarnsOnceAndKeepsTheValue
  DemoRun.ALevelThatCannotBeFinishedStopsItWithStatusOne
  PROPERTIES LABELS slow)
set_tests_properties(scenario/game/career.script PROPERTIES LABELS "scenario;slow")
