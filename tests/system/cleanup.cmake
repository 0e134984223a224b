# A clean-up run from the first tick to the stored date, in the real program.
# Included from this folder's CMakeLists.txt after the xwin helper is defined.
add_test(NAME sys_cleanup_run
         COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/sys_cleanup_run.sh"
                 $<TARGET_FILE:purgely> $<TARGET_FILE:xwin>)
set_tests_properties(sys_cleanup_run PROPERTIES
  ENVIRONMENT "PURGELY_RUN_DIR=${PURGELY_RUN_DIR}"
  TIMEOUT 120)
