# Include roots of one folder each, so that the compiler keeps the layering of README's layout table.
#
# Every include names its file from the top of the checkout ("codec/Frame.h"). Were the checkout's
# top on the include path, any target could include any folder's header and only
# scripts/layering-check would notice. Instead each folder gets a root of its own in the build tree,
# ${CMAKE_BINARY_DIR}/include-roots/<folder>/, that holds the folder alone under its own name (a
# symbolic link to the source folder, made at configure time). A library puts its folder's root on
# its PUBLIC include path, so it sees its own folder and, through CMake's propagation, the folders of
# the libraries it links PUBLIC or INTERFACE, nothing else: an include of a layer it does not link is
# a "No such file" from the compiler.
#
# A sub-folder with a CMakeLists.txt of its own (tare/print/, dialogs/logic/, ...) is a library of
# its own. Its parent's root therefore holds links to the parent's entries one by one, leaving that
# sub-folder out; the sub-library gets its own root. A sub-folder without a CMakeLists.txt
# (mainwindow/pages/) belongs to its folder's library and is linked with the folder.
#
# Edits need no reconfigure: the links point at the sources. A file added to a folder with a
# sub-library is picked up when the build next looks (the entries are globbed with CONFIGURE_DEPENDS).
# Where the file system refuses symbolic links (Windows without the right to make them), the target
# falls back to the checkout's top, with a warning: it builds, and scripts/layering-check still
# guards the layering.

# orsa_include_root(TARGET [FOLDER folder] [WHOLE] [PRIVATE])
#   FOLDER: the folder relative to the checkout's top; default: the current source folder.
#   WHOLE: the folder with all its sub-folders, libraries or not (tests/, whose every folder is seen
#   by the others' fixtures).
#   The root is PUBLIC for a library (PRIVATE when asked, and for an executable, which nothing links).
function(orsa_include_root target)
  cmake_parse_arguments(ARG "PRIVATE;WHOLE" "FOLDER" "" ${ARGN})
  if(ARG_FOLDER)
    set(folder "${ARG_FOLDER}")
  else()
    file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  get_target_property(type ${target} TYPE)
  if(ARG_PRIVATE OR type STREQUAL "EXECUTABLE")
    set(scope PRIVATE)
  else()
    set(scope PUBLIC)
  endif()
  orsa_folder_root(root "${folder}" ${ARG_WHOLE})
  if(root)
    target_include_directories(${target} ${scope} "${root}")
  else()
    target_include_directories(${target} ${scope} "${PROJECT_SOURCE_DIR}")
  endif()
endfunction()

# orsa_folder_root(OUT folder whole): makes (once per configure) the root that holds the folder alone
# (with its sub-libraries too when WHOLE is true) and sets OUT to it, or to "" when the links cannot
# be made.
function(orsa_folder_root out folder whole)
  string(REPLACE "/" "+" name "${folder}")
  set(root "${CMAKE_BINARY_DIR}/include-roots/${name}")
  get_property(made GLOBAL PROPERTY "orsa_include_root_${name}")
  if(made)
    set(${out} "${made}" PARENT_SCOPE)
    return()
  endif()
  set(source "${PROJECT_SOURCE_DIR}/${folder}")
  if(NOT IS_DIRECTORY "${source}")
    message(FATAL_ERROR "orsa_include_root: no folder ${folder}")
  endif()
  # The sub-folders that are libraries of their own stay out of this folder's root.
  set(own_libraries)
  if(NOT whole)
    file(GLOB own_libraries LIST_DIRECTORIES true RELATIVE "${source}" CONFIGURE_DEPENDS
      "${source}/*/CMakeLists.txt")
    list(TRANSFORM own_libraries REPLACE "/CMakeLists.txt$" "")
  endif()
  set(ok TRUE)
  if(NOT own_libraries)
    if(IS_DIRECTORY "${root}/${folder}" AND NOT IS_SYMLINK "${root}/${folder}")
      # Linked entry by entry before, when the folder had a sub-library: links only, none followed.
      file(REMOVE_RECURSE "${root}/${folder}")
    endif()
    orsa_place_link(ok "${source}" "${root}/${folder}")
  else()
    set(linked "${root}/${folder}")
    if(IS_SYMLINK "${linked}")
      file(REMOVE "${linked}") # it was linked whole before the folder had a sub-library
    endif()
    file(MAKE_DIRECTORY "${linked}")
    file(GLOB entries LIST_DIRECTORIES true RELATIVE "${source}" CONFIGURE_DEPENDS "${source}/*")
    foreach(entry IN LISTS entries)
      if(NOT entry IN_LIST own_libraries)
        orsa_place_link(ok "${source}/${entry}" "${linked}/${entry}")
      endif()
    endforeach()
    # Links whose entry went away (a file moved or deleted, a sub-folder become a library).
    file(GLOB placed LIST_DIRECTORIES true RELATIVE "${linked}" "${linked}/*")
    foreach(entry IN LISTS placed)
      if(IS_SYMLINK "${linked}/${entry}" AND (NOT entry IN_LIST entries OR entry IN_LIST own_libraries))
        file(REMOVE "${linked}/${entry}")
      endif()
    endforeach()
  endif()
  if(NOT ok)
    get_property(warned GLOBAL PROPERTY orsa_include_roots_warned)
    if(NOT warned)
      message(WARNING "No symbolic links in ${CMAKE_BINARY_DIR}: the targets see the whole checkout, "
        "and only scripts/layering-check guards the layering")
      set_property(GLOBAL PROPERTY orsa_include_roots_warned TRUE)
    endif()
    set(root "")
  endif()
  set_property(GLOBAL PROPERTY "orsa_include_root_${name}" "${root}")
  set(${out} "${root}" PARENT_SCOPE)
endfunction()

# orsa_place_link(OK target link): a symbolic link at LINK to TARGET, unless it is there already;
# OK becomes FALSE when it cannot be made.
function(orsa_place_link ok target link)
  if(IS_SYMLINK "${link}")
    file(READ_SYMLINK "${link}" current)
    if(current STREQUAL target)
      return()
    endif()
    file(REMOVE "${link}")
  endif()
  get_filename_component(parent "${link}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  file(CREATE_LINK "${target}" "${link}" SYMBOLIC RESULT result)
  if(NOT result EQUAL 0)
    set(${ok} FALSE PARENT_SCOPE)
  endif()
endfunction()
