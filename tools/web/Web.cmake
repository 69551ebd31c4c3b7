# The browser build (emscripten), included by the top CMakeLists in place of the desktop packages.
# The libraries come from the web prefix (tools/web/prefix); where the browser has no such library
# (libcurl, OpenSSL) a module's engine/<module>/web/ files replace its desktop files.
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
find_package(ZLIB REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(THAI REQUIRED IMPORTED_TARGET libthai)
pkg_check_modules(DATRIE REQUIRED IMPORTED_TARGET datrie-0.2)
target_link_libraries(PkgConfig::THAI INTERFACE PkgConfig::DATRIE)  # static: libthai needs it spelled out
# On the desktop the JSON headers sit in the system's include folder, which some files rely on.
get_target_property(hf_json_includes nlohmann_json::nlohmann_json INTERFACE_INCLUDE_DIRECTORIES)
include_directories(SYSTEM ${hf_json_includes})
foreach(lib SDL2 SDL2_image SDL2_ttf SDL2_mixer)
    if(NOT TARGET ${lib}::${lib})
        add_library(${lib}::${lib} INTERFACE IMPORTED)
        target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
    endif()
endforeach()

# Threads: the worker pool and the SDK stand-in keep their threads (shared memory, served with
# COOP/COEP). Exceptions: the engine's JSON and file code catch them (the prebuilt libraries have
# the JavaScript kind).
add_compile_options(-pthread -fexceptions)
add_link_options(-pthread -fexceptions)
# SDL2_ttf 2.22 renamed its font struct; the engine forward-declares the older name.
add_compile_definitions(_TTF_Font=TTF_Font)

# No libcurl and no OpenSSL in the browser: HTTP is the browser's fetch, MD5 and Base64 our own.
add_library(OpenSSL::Crypto INTERFACE IMPORTED)
add_library(CURL::libcurl INTERFACE IMPORTED)
set(hf_web_replaces_net HttpPump.cpp HttpRequest.cpp CurlLibrary.cpp)
set(hf_web_replaces_formats Digest.cpp)
set(hf_web_replaces_render GlDriverPin.cpp)
set(hf_web_replaces_platform ContentPacks.cpp)

function(hf_web_sources name var)
    set(srcs ${${var}})
    foreach(f IN LISTS hf_web_replaces_${name})
        list(REMOVE_ITEM srcs ${PROJECT_SOURCE_DIR}/engine/${name}/${f})
    endforeach()
    file(GLOB web CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/engine/${name}/web/*.cpp)
    set(${var} ${srcs} ${web} PARENT_SCOPE)
endfunction()

# The program's link: the page's module and the browser's services. The content, the fonts and the
# word-break dictionary come in packages beside it (tools/web/pack.py, loaded by content.js).
function(hf_web_program)
    if(NOT TARGET quirkquest)
        return()
    endif()
    target_link_options(quirkquest PRIVATE
        # Every thread the game can have at once, started with the page: a thread made later starts
        # only when the main thread returns to the browser, so one the main thread waits for (the
        # picture decoders) would never start. The resource pool (up to 8), the picture decoders (up
        # to 7), the record's saver and the SDK stand-in's; past the pool, a thread fails to start
        # rather than hang.
        -sPTHREAD_POOL_SIZE=24 -sPTHREAD_POOL_SIZE_STRICT=2
        -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=268435456 -sMAXIMUM_MEMORY=2147483648
        -sSTACK_SIZE=4194304 -sDEFAULT_PTHREAD_STACK_SIZE=1048576
        -sFETCH=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
        -sMAX_WEBGL_VERSION=2 -sENVIRONMENT=web,worker -sEXIT_RUNTIME=0 -sMODULARIZE=0
        -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,ENV,ccall,cwrap,UTF8ToString,stringToUTF8,lengthBytesUTF8
        -sEXPORTED_FUNCTIONS=_main,_qq_object_rect,_qq_screen_info,_qq_content_placed,_qq_text_width
        # SHELL: keeps CMake from merging the repeated switch.
        "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/engine/platform/web/storage.js"
        "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/engine/platform/web/content.js")
    set_target_properties(quirkquest PROPERTIES SUFFIX .js LINK_DEPENDS
        "${PROJECT_SOURCE_DIR}/engine/platform/web/storage.js;${PROJECT_SOURCE_DIR}/engine/platform/web/content.js")
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL hf_web_program)
