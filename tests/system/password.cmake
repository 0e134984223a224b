# Setting the start-up password in the real program, then being let in by it
# and refused with another. Included from this folder's CMakeLists.txt after
# the xwin helper is defined.
add_test(NAME sys_password
         COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/sys_password.sh"
                 $<TARGET_FILE:purgely> $<TARGET_FILE:xwin>)
set_tests_properties(sys_password PROPERTIES
  ENVIRONMENT "PURGELY_RUN_DIR=${PURGELY_RUN_DIR}"
  TIMEOUT 120)
