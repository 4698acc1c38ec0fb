# The Android side of the platform bridge, compiled against the JDK's jni.h,
# and its test against a real JVM started through the invocation API. The
# Java classes the test calls are compiled with the same JDK's javac.
if(HALCYRA_TSAN)
  return()
endif()

find_package(Java 17 COMPONENTS Development)
if(Java_JAVAC_EXECUTABLE AND NOT JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME})
  # FindJNI does not look in Debian's versioned JDK folders; the JDK that owns
  # javac is the one whose JVM must run the classes it compiles.
  get_filename_component(_halcyra_javac ${Java_JAVAC_EXECUTABLE} REALPATH)
  get_filename_component(_halcyra_jdk ${_halcyra_javac} DIRECTORY)
  get_filename_component(JAVA_HOME ${_halcyra_jdk} DIRECTORY)
endif()
find_package(JNI COMPONENTS JVM)
if(NOT JNI_FOUND OR NOT Java_JAVAC_EXECUTABLE)
  message(WARNING "No JDK found: the Android bridge and its test are not built")
  return()
endif()

# The game's platform interfaces (src/app/OSHelper.h, PlatformDialog.h, ...)
# implemented over JNI. An object library like the desktop host, so a binary
# that links it gets the whole bridge; a binary links it or the desktop host,
# never both.
halcyra_layer_sources(HALCYRA_ANDROID_SOURCES platform/android)
add_library(halcyra_android_bridge OBJECT ${HALCYRA_ANDROID_SOURCES})
halcyra_layer_includes(halcyra_android_bridge PUBLIC platform/android)
halcyra_layer_includes(halcyra_android_bridge PRIVATE app)
target_include_directories(halcyra_android_bridge SYSTEM PUBLIC ${JNI_INCLUDE_DIRS})
target_link_libraries(halcyra_android_bridge PUBLIC halcyra_engine)
halcyra_warnings(halcyra_android_bridge)

# ---- the test ---------------------------------------------------------------
set(HALCYRA_ANDROID_TEST_DIR ${CMAKE_SOURCE_DIR}/tests/platform/android)
set(HALCYRA_ANDROID_CLASSES ${CMAKE_BINARY_DIR}/android-test-classes)
file(GLOB HALCYRA_ANDROID_JAVA CONFIGURE_DEPENDS ${HALCYRA_ANDROID_TEST_DIR}/*.java)
set(HALCYRA_ANDROID_STAMP ${HALCYRA_ANDROID_CLASSES}/.compiled)
add_custom_command(
  OUTPUT ${HALCYRA_ANDROID_STAMP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${HALCYRA_ANDROID_CLASSES}
  COMMAND ${Java_JAVAC_EXECUTABLE} -Xlint:all -Werror -d ${HALCYRA_ANDROID_CLASSES} ${HALCYRA_ANDROID_JAVA}
  COMMAND ${CMAKE_COMMAND} -E touch ${HALCYRA_ANDROID_STAMP}
  DEPENDS ${HALCYRA_ANDROID_JAVA}
  COMMENT "Compiling the Java classes of the Android bridge test"
  VERBATIM)
add_custom_target(halcyra_android_test_classes DEPENDS ${HALCYRA_ANDROID_STAMP})

file(GLOB HALCYRA_ANDROID_TESTS CONFIGURE_DEPENDS ${HALCYRA_ANDROID_TEST_DIR}/*_test.cpp)
add_executable(halcyra_android_bridge_tests ${HALCYRA_ANDROID_TESTS})
target_link_libraries(halcyra_android_bridge_tests PRIVATE
  halcyra_android_bridge halcyra_game ${JAVA_JVM_LIBRARY} GTest::gtest GTest::gtest_main)
target_compile_definitions(halcyra_android_bridge_tests PRIVATE
  HALCYRA_ANDROID_TEST_CLASSES="${HALCYRA_ANDROID_CLASSES}")
add_dependencies(halcyra_android_bridge_tests halcyra_android_test_classes)
halcyra_warnings(halcyra_android_bridge_tests)

# The test needs no display or audio; under AddressSanitizer the JVM takes
# SIGSEGV on purpose (implicit null checks, safepoint polls) and handles it
# itself, and its own start-up allocations are not ours to report.
# (gtest_discover_tests in CMake 3.25 splits every ";" in a property value,
# so this stays a single variable.)
if(HALCYRA_SANITIZE)
  gtest_discover_tests(halcyra_android_bridge_tests DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0")
else()
  gtest_discover_tests(halcyra_android_bridge_tests DISCOVERY_TIMEOUT 60)
endif()
