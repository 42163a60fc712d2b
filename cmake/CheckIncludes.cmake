# Fails when a file under src/ includes against the layers:
#   platform  <-  core  <-  feature folders  <-  app
# platform includes only platform; core only platform and core; a feature folder only platform, core,
# itself and the one shared header below; src/bot only platform and core; app anything. Features meet
# through the interfaces in core.
# Run as: cmake -DSOURCE_DIR=<repo>/src -P CheckIncludes.cmake

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckIncludes: pass -DSOURCE_DIR=<repository>/src")
endif()

# Every folder of src/ other than these four is a feature folder, so a subsystem's new folder is held to
# the same rules the moment it exists.
set(FIXED_LAYERS platform core app bot)
file(GLOB TOP_ENTRIES RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
set(FEATURES "")
foreach(entry IN LISTS TOP_ENTRIES)
  if(IS_DIRECTORY "${SOURCE_DIR}/${entry}" AND NOT entry IN_LIST FIXED_LAYERS)
    list(APPEND FEATURES "${entry}")
  endif()
endforeach()
set(LAYERS ${FIXED_LAYERS} ${FEATURES})

# The headers of another feature a feature may include: single instances the game reaches by name — the main
# menu (the shop's panels, themselves panels of the main menu, open its other panels), the top bar, the
# shared popup and the coin screen (the top bar's coin button and a purchase short of coins open it).
set(SHARED_HEADERS
  menus/MainMenuController.h
  menus/TopBarGameplay.h
  menus/GenericPopup.h
  shop/CashBundlesScreen.h)

file(GLOB_RECURSE FILES RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
set(VIOLATIONS 0)
foreach(file IN LISTS FILES)
  string(REGEX MATCH "^[^/]+" from "${file}")
  if(from STREQUAL "app" OR NOT from IN_LIST LAYERS)
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" included "${line}")
    string(REGEX MATCH "^[^/]+" to "${included}")
    if(NOT to IN_LIST LAYERS)
      continue()  # a library's header
    endif()
    set(allowed FALSE)
    if(to STREQUAL "platform")
      set(allowed TRUE)
    elseif(to STREQUAL "core" AND NOT from STREQUAL "platform")
      set(allowed TRUE)
    elseif(from STREQUAL "bot" AND to STREQUAL "bot")
      set(allowed TRUE)
    elseif(from IN_LIST FEATURES AND (to STREQUAL from OR included IN_LIST SHARED_HEADERS))
      set(allowed TRUE)
    endif()
    if(NOT allowed)
      message(SEND_ERROR "src/${file}: ${from} may not include \"${included}\"")
      math(EXPR VIOLATIONS "${VIOLATIONS} + 1")
    endif()
  endforeach()
endforeach()

if(VIOLATIONS GREATER 0)
  message(FATAL_ERROR "${VIOLATIONS} include(s) against the layers; see docs/architecture.md")
endif()
list(LENGTH FILES checked)
message(STATUS "Includes follow the layers: ${checked} files checked")
