# Test cases measured over about 2 s (ctest's timings, Testing/Temporary/CTestCostData.txt):
# labelled slow, so `ctest -LE slow` gives a quick round. set_tests_properties replaces a test's
# labels, so a slow GL case names gl here too. Slow scenarios are listed in CMakeLists.txt.
set_tests_properties(
  StoreKill.NoReturnedWriteIsLostAcrossKills
  SqliteStoreFile.AWriteThatCannotReachTheFileWarnsOnceAndKeepsTheValue
  DemoRun.ALevelThatCannotBeFinishedStopsItWithStatusOne
  PROPERTIES LABELS slow)
