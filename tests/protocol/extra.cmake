# The protocol tests drive the scriptable test core (linking its client also builds it first).
if(TARGET protocol_tests)
  target_link_libraries(protocol_tests PRIVATE test_core_client)
endif()
