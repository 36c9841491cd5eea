# Test cases measured over about 2 s in either build (ctest's timings): labelled slow, so
# `ctest -LE slow` gives a quick round. Cases in GL programs keep their gl label here too.
set_tests_properties(
  StoreKill.NoReturnedWriteIsLostAcrossKills
  SqliteStoreFile.AWriteThatCannotReachTheFileWarnsOnceAndKeepsTheValue
  PROPERTIES LABELS slow)
