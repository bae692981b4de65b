# Reports database: work tables, import reasons, start-up check, rebuild and compaction.
kvr_add_test(test_core_schema_reports SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ReportTablesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReportTablesCheckTest.cpp)
