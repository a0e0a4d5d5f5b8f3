# Finds the installed libraries. scripts/setup provides them.

if(DEFINED ENV{XDG_CACHE_HOME})
  list(APPEND CMAKE_PREFIX_PATH $ENV{XDG_CACHE_HOME}/veskar/prefix)
else()
  list(APPEND CMAKE_PREFIX_PATH $ENV{HOME}/.cache/veskar/prefix)
endif()

find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_package(simdjson REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(Boost 1.81 CONFIG REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)

find_path(QUEUE_INCLUDE_DIR readerwriterqueue/readerwriterqueue.h REQUIRED)
add_library(veskar::sockets INTERFACE IMPORTED)
target_include_directories(veskar::sockets INTERFACE ${QUEUE_INCLUDE_DIR})
target_link_libraries(veskar::sockets INTERFACE Boost::headers OpenSSL::SSL Threads::Threads)

find_path(RAYLIB_INCLUDE_DIR raylib.h REQUIRED)
find_library(RAYLIB_LIBRARY raylib REQUIRED)
add_library(veskar::raylib INTERFACE IMPORTED)
target_include_directories(veskar::raylib INTERFACE ${RAYLIB_INCLUDE_DIR})
target_link_libraries(veskar::raylib INTERFACE ${RAYLIB_LIBRARY} Threads::Threads ${CMAKE_DL_LIBS})
if(RAYLIB_LIBRARY MATCHES "\\.a$")
  # A static raylib leaves its window layer to us.
  find_package(glfw3 QUIET)
  find_package(X11 QUIET)
  target_link_libraries(veskar::raylib INTERFACE $<TARGET_NAME_IF_EXISTS:glfw> $<TARGET_NAME_IF_EXISTS:X11::X11>)
endif()

# Sound files are decoded by libraries made for files from anywhere.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
pkg_check_modules(SOXR REQUIRED IMPORTED_TARGET soxr)
add_library(veskar::sound_files INTERFACE IMPORTED)
target_link_libraries(veskar::sound_files INTERFACE PkgConfig::SNDFILE PkgConfig::MPG123 PkgConfig::SOXR)
