# The WebAssembly build, included by CMakeLists.txt when configured with
# emcmake (tools/web/build.sh does it all). It swaps the desktop services for
# their browser variants (*Web.cpp), links the libraries tools/web/build-deps.sh
# built, and makes two programs of the same objects:
#   klondike      for node: the desktop's main(), so the automation scripts run
#                 on the real file system (the end-to-end comparison with the
#                 native binary);
#   klondike_web  the page: klondike_web.html/.js/.wasm/.data beside the shell's
#                 manifest, service worker and icons.

set(KLONDIKE_WEB_PREFIX "" CACHE PATH "Install prefix of tools/web/build-deps.sh")
set(KLONDIKE_WEB_ASSETS "" CACHE PATH "The generated assets (a desktop build's assets folder)")
set(KLONDIKE_WEB_FONTS "" CACHE PATH "Folder holding DejaVuSans.ttf and DejaVuSans-Bold.ttf")
foreach(var KLONDIKE_WEB_PREFIX KLONDIKE_WEB_ASSETS KLONDIKE_WEB_FONTS)
  if(NOT IS_DIRECTORY "${${var}}")
    message(FATAL_ERROR "${var} must name a folder (tools/web/build.sh sets it)")
  endif()
endforeach()
set(KLONDIKE_TESTS OFF CACHE BOOL "" FORCE)
set(KLONDIKE_BENCH OFF CACHE BOOL "" FORCE)

# The desktop counterparts of the browser variants.
list(FILTER ENGINE_SOURCES EXCLUDE REGEX
  "/src/platform/(CurlHttp|HttpDefault|AssetFilesDefault|SpritesLaunch|FontFinderFontconfig|NetworkProbe|ApplicationSpawn|FolderSync)\\.cpp$")
list(FILTER GAME_SOURCES EXCLUDE REGEX "/src/app/mainWeb\\.cpp$")

# Exceptions are off by default in emscripten (a throw aborts); the game catches
# some (JSON parsing), so they are on everywhere.
add_compile_options(-fexceptions)
# Emscripten 3.1.6 comes with clang 14: it takes the coroutine types of the
# compatibility header below from std::experimental and warns that later
# versions will not.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
# <coroutine> under its C++20 name for emscripten's libc++.
include_directories(BEFORE ${CMAKE_SOURCE_DIR}/src/platform/webcompat)

set(prefix ${KLONDIKE_WEB_PREFIX})
add_library(klondike_web_libraries INTERFACE)
target_include_directories(klondike_web_libraries INTERFACE ${prefix}/include/SDL2 ${prefix}/include)
target_link_libraries(klondike_web_libraries INTERFACE
  ${prefix}/lib/libSDL2_ttf.a ${prefix}/lib/libSDL2_mixer.a ${prefix}/lib/libSDL2_image.a
  ${prefix}/lib/libSDL2.a ${prefix}/lib/libfreetype.a ${prefix}/lib/libpng16.a ${prefix}/lib/libz.a)
set(PLATFORM_LIBRARIES klondike_web_libraries)

# glm and nlohmann/json are header-only: the machine's own headers, seen
# through a folder of their own so no other host header is on the path.
set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${host_headers})
foreach(dir glm nlohmann)
  if(NOT EXISTS ${host_headers}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${host_headers}/${dir} SYMBOLIC)
  endif()
endforeach()
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm INTERFACE ${host_headers})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${host_headers})

function(klondike_web_targets)
  # SDL's audio calls these JavaScript helpers without asking the linker for
  # them: without the list the page throws at Mix_OpenAudio. A file, since
  # CMake would mangle the '$' signs on the command line.
  set(funcs ${CMAKE_BINARY_DIR}/web-library-funcs.json)
  file(WRITE ${funcs} "[\"$autoResumeAudioContext\", \"$dynCall\"]")
  set(common -sALLOW_MEMORY_GROWTH=1 -sFETCH=1 "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${funcs}")

  # Node: real files through NODERAWFS; the fonts are found through KLONDIKE_FONTS.
  target_link_options(klondike PRIVATE ${common} -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/node-pre.js")
  set_target_properties(klondike PROPERTIES SUFFIX ".js")

  set(web ${CMAKE_SOURCE_DIR}/web)
  add_executable(klondike_web src/app/mainWeb.cpp)
  target_link_libraries(klondike_web PRIVATE klondike_game)
  # MINIFY_HTML=0: the minifier is a node package Debian does not ship.
  target_link_options(klondike_web PRIVATE ${common} -sENVIRONMENT=web -lidbfs.js -sMINIFY_HTML=0
    -sFORCE_FILESYSTEM=1 -sEXPORTED_RUNTIME_METHODS=[FS,ccall,UTF8ToString]
    "SHELL:--shell-file ${web}/shell.html" "SHELL:--pre-js ${web}/page-pre.js"
    # SHELL: keeps each pair whole (CMake would merge the repeated flag).
    "SHELL:--preload-file ${KLONDIKE_WEB_ASSETS}@/assets" "SHELL:--preload-file ${KLONDIKE_WEB_FONTS}@/fonts")
  set_target_properties(klondike_web PROPERTIES SUFFIX ".html"
    LINK_DEPENDS "${web}/shell.html;${web}/page-pre.js")
endfunction()
