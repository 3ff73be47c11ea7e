# Every DLL linked against the contract (the module, each core, a vendor's core through the
# installed package) has its sections at page boundaries in the file as in memory. Wine maps such
# an image straight from the file; at ld's default file alignment (512 bytes) it copies every
# section into fresh pages instead, and a host's scan, which loads the module and its core, takes
# measurably longer. Programs are left as they are: only libraries link this way.
target_link_options(qvcore INTERFACE
  "$<$<NOT:$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>>:-Wl,--file-alignment,4096,--section-alignment,4096>")
