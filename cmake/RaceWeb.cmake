# Web build settings (emscripten 3.1.6 with clang 14, as Debian ships it).

# Debian's header-only libraries live in /usr/include, which must never be on
# emcc's path (its glibc headers would shadow emscripten's libc). A build-local
# folder of links exposes just those libraries.
set(RACE_WEB_INCLUDE_DIR "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${RACE_WEB_INCLUDE_DIR}")
foreach(library stb)
  if(NOT EXISTS "/usr/include/${library}")
    message(FATAL_ERROR "/usr/include/${library} is missing: run tools/install-deps")
  endif()
  file(CREATE_LINK "/usr/include/${library}" "${RACE_WEB_INCLUDE_DIR}/${library}" SYMBOLIC)
endforeach()

add_library(race_web_headers INTERFACE)
target_include_directories(race_web_headers SYSTEM INTERFACE
  "${RACE_WEB_INCLUDE_DIR}" "${RACE_WEB_INCLUDE_DIR}/stb")
# Timed routines hand control between coroutines by symmetric transfer, which clang
# lowers to guaranteed tail calls: wasm needs its tail-call feature for them.
# clang 14 only has the coroutines TS header and warns on every coroutine for using it.
target_compile_options(race_web_headers INTERFACE -fwasm-exceptions -mtail-call
                       -Wno-deprecated-experimental-coroutine)
target_link_options(race_web_headers INTERFACE -fwasm-exceptions -mtail-call)

# emcc's link step runs node scripts that need Debian's node modules; the preset sets
# NODE_PATH, this keeps a plain `cmake --build DIR` working too.
set(CMAKE_CXX_LINKER_LAUNCHER "${CMAKE_COMMAND}" -E env NODE_PATH=/usr/share/nodejs)

# wasm-ld understands the GNU spelling; CMake's Emscripten platform does not
# declare it.
if(NOT CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED)
  set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE
      "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
  set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
endif()

# The game's text faces, never committed: taken from Debian's fonts-dejavu-core into the
# package's /assets/fonts. Cut down to the characters the game draws (see
# src/platform/ui/font.cpp) when fonttools is there, which saves most of a megabyte of
# download; the whole faces otherwise. Both carry Latin letters with their accents (Polish,
# Czech, Romanian...); the regular face also carries the scripts a player's name may be
# typed in beyond them (Vietnamese, Greek, Cyrillic, Hebrew, Arabic and its joined forms),
# and bold text borrows them from it; emoji show as the empty box (the face's smileys would
# cost 7 KB of a first visit). Letters come precomposed from phone keyboards: the combining
# accents are left out. stb_truetype reads neither kerning nor layout tables, so those are
# dropped. Both carry the four team shapes of the colour-blind setting (square, triangle,
# diamond, circle).
set(RACE_WEB_FONT_RULES "${CMAKE_CURRENT_LIST_FILE}")  # the cuts are redone when these rules change
set(RACE_SYSTEM_FONT_DIR "/usr/share/fonts/truetype/dejavu")
set(RACE_FONT_FACES DejaVuSans DejaVuSans-Bold)
set(RACE_FONT_LATIN "U+0020-007E,U+00A0-017F,U+0218-021B,U+2013,U+2014,U+2018,U+2019,U+201C,U+201D,U+2022,U+2026,U+20AC,U+25A0,U+25A1,U+25B2,U+25C6,U+25CF")
set(RACE_FONT_UNICODES_DejaVuSans-Bold "${RACE_FONT_LATIN}")
set(RACE_FONT_UNICODES_DejaVuSans "${RACE_FONT_LATIN},U+1EA0-1EF9,U+0386-03CE,U+0400-045F,U+05B0-05C7,U+05D0-05EA,U+0621-065F,U+0660-0669,U+0670,U+FE70-FEFC")
find_program(RACE_PYFTSUBSET pyftsubset)
if(NOT RACE_PYFTSUBSET)
  message(STATUS "pyftsubset not found (Debian package fonttools): the web build ships whole fonts")
endif()

function(race_web_fonts target)
  set(font_dir "${CMAKE_BINARY_DIR}/web-fonts")
  file(MAKE_DIRECTORY "${font_dir}")
  set(outputs "")
  foreach(face ${RACE_FONT_FACES})
    set(source "${RACE_SYSTEM_FONT_DIR}/${face}.ttf")
    set(output "${font_dir}/${face}.ttf")
    if(NOT EXISTS "${source}")
      message(FATAL_ERROR "${source} is missing: run tools/install-deps (fonts-dejavu-core)")
    endif()
    if(RACE_PYFTSUBSET)
      add_custom_command(OUTPUT "${output}"
        COMMAND "${RACE_PYFTSUBSET}" "${source}" "--unicodes=${RACE_FONT_UNICODES_${face}}"
                "--output-file=${output}" --layout-features= --no-hinting
                --drop-tables+=GSUB,GPOS,GDEF,kern,FFTM,MATH --name-IDs=1,2
        DEPENDS "${source}" "${RACE_WEB_FONT_RULES}"
        COMMENT "Cutting ${face} down to the game's characters")
    else()
      add_custom_command(OUTPUT "${output}"
        COMMAND ${CMAKE_COMMAND} -E copy "${source}" "${output}"
        DEPENDS "${source}")
    endif()
    list(APPEND outputs "${output}")
    target_link_options(${target} PRIVATE "SHELL:--preload-file ${output}@/assets/fonts/${face}.ttf")
  endforeach()
  add_custom_target(${target}_fonts DEPENDS ${outputs})
  add_dependencies(${target} ${target}_fonts)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${outputs})
endfunction()

# The app's home-screen icons, drawn at build time next to the page.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(RACE_ICON_SIZES 192 512)

function(race_web_icons target)
  set(site "${CMAKE_BINARY_DIR}/stage")
  set(outputs "")
  foreach(size ${RACE_ICON_SIZES})
    list(APPEND outputs "${site}/icon-${size}.png")
  endforeach()
  set(script "${CMAKE_SOURCE_DIR}/cmake/make_web_icons.py")
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory "${site}"
    COMMAND "${Python3_EXECUTABLE}" "${script}" "${site}" ${RACE_ICON_SIZES}
    DEPENDS "${script}"
    COMMENT "Drawing the web app icons")
  add_custom_target(${target}_icons DEPENDS ${outputs})
  add_dependencies(${target} ${target}_icons)
endfunction()

# Turns an executable target into <name>.js + .wasm (+ .data with the assets) in the
# build's stage/ folder, then packs them with our HTML shell and the service worker into
# site/: what a server hands out, under content-hashed names with compressed copies
# (cmake/pack_web_site.py). emcc's own HTML output is not used: its minifier is broken in
# this release.
function(race_web_executable target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js"
                        RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/stage")
  target_link_options(${target} PRIVATE
    -sUSE_GLFW=3 -sUSE_WEBGL2=1 -sFULL_ES3=1 -sALLOW_MEMORY_GROWTH=1
    # The page makes the WebGL context while the files download (web/shell.html).
    -sGL_PREINITIALIZED_CONTEXT=1
    -sEXPORTED_RUNTIME_METHODS=callMain -lopenal)
  if(EXISTS "${CMAKE_SOURCE_DIR}/assets")
    # The package holds a staged copy of the assets: JSON without its indentation.
    set(staged "${CMAKE_BINARY_DIR}/staged_assets")
    set(stamp "${CMAKE_BINARY_DIR}/staged_assets.stamp")
    set(stager "${CMAKE_SOURCE_DIR}/cmake/stage_web_assets.py")
    file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
    add_custom_command(OUTPUT "${stamp}"
      COMMAND "${Python3_EXECUTABLE}" "${stager}" "${CMAKE_SOURCE_DIR}/assets" "${staged}" "${stamp}"
      DEPENDS ${asset_files} "${stager}"
      COMMENT "Staging the assets for the web package")
    add_custom_target(${target}_assets DEPENDS "${stamp}")
    add_dependencies(${target} ${target}_assets)
    target_link_options(${target} PRIVATE "SHELL:--preload-file ${staged}@/assets")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${stamp}")
  endif()
  race_web_fonts(${target})
  race_web_icons(${target})
  # The site is packed after linking, so editing a web file must relink or the site keeps
  # the old page.
  file(GLOB web_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/web/*")
  set(packer "${CMAKE_SOURCE_DIR}/cmake/pack_web_site.py")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web_files} "${packer}")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${Python3_EXECUTABLE}" "${packer}" "$<TARGET_FILE_DIR:${target}>"
            "${CMAKE_SOURCE_DIR}/web" "${CMAKE_BINARY_DIR}/site"
            "${CMAKE_SOURCE_DIR}/assets/settings/project.json"
    COMMENT "Packing the web site: hashed names, compressed copies, service worker")
endfunction()
