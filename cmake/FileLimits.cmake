# The most the game reads from each kind of outside file, in MiB: a larger file is refused with the
# limit in the message (a saved one is moved aside as damaged). Every target is compiled with the
# same values (platform/storage/DiskFile.h turns them into its file_limits), so a reader and its
# tests always agree. Override with e.g. -DLANESONG_NOTE_FILE_LIMIT_MIB=32.
set(LANESONG_NOTE_FILE_LIMIT_MIB 16 CACHE STRING "Largest note file (.mid, .inc, .json) read, in MiB")
set(LANESONG_BACKING_TRACK_LIMIT_MIB 64 CACHE STRING "Largest backing track (.mp3) read, in MiB")
set(LANESONG_PLAYER_RECORD_LIMIT_MIB 4 CACHE STRING "Largest saved player record read, in MiB")
set(LANESONG_SETTINGS_STORE_LIMIT_MIB 4 CACHE STRING "Largest settings store (prefs.json) read, in MiB")
set(LANESONG_CATALOGUE_LIMIT_MIB 16 CACHE STRING "Largest cached or downloaded catalogue read, in MiB")
# A file is read whole into memory; beyond 4 GiB a typo is more likely than a need.
foreach(setting LANESONG_NOTE_FILE_LIMIT_MIB LANESONG_BACKING_TRACK_LIMIT_MIB LANESONG_PLAYER_RECORD_LIMIT_MIB
                LANESONG_SETTINGS_STORE_LIMIT_MIB LANESONG_CATALOGUE_LIMIT_MIB)
  if(NOT "${${setting}}" MATCHES "^[1-9][0-9]*$" OR "${${setting}}" GREATER 4096)
    message(FATAL_ERROR "${setting} is \"${${setting}}\": it needs a whole number of MiB from 1 to 4096")
  endif()
  add_compile_definitions(${setting}=${${setting}})
endforeach()
