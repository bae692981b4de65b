# User database version upgrade.
kvr_add_test(test_core_schema_upgrade SOURCES ${CMAKE_CURRENT_LIST_DIR}/UpgradeTest.cpp)
