# What `cmake --install` puts in place: the two libraries and their stand-ins, the public
# headers (under include/koltra), the command-line tool, a CMake package
# (find_package(koltra) gives koltra::koltra, koltra::koltravtss and the stand-ins
# koltra::hostrt, koltra::platform and koltra::vtssdll) and a pkg-config file (koltra.pc).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(koltra_install_includedir ${CMAKE_INSTALL_INCLUDEDIR}/koltra)
set(koltra_libraries koltra koltravtss hostrt platform vtssdll)

# The build tree's include folders are not the installed ones.
foreach(target koltra koltravtss hostrt vtssdll)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES
    "$<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>;$<INSTALL_INTERFACE:${koltra_install_includedir}>")
endforeach()
set_target_properties(platform PROPERTIES INTERFACE_INCLUDE_DIRECTORIES
  "$<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/standin>;$<INSTALL_INTERFACE:${koltra_install_includedir}>")

# Installed libraries find each other beside themselves, the tool finds them in lib/.
set_target_properties(${koltra_libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")

install(TARGETS ${koltra_libraries} EXPORT koltraTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
file(GLOB koltra_public_headers ${PROJECT_SOURCE_DIR}/include/*.h)
install(FILES ${koltra_public_headers} DESTINATION ${koltra_install_includedir})
file(GLOB koltra_platform_headers ${PROJECT_SOURCE_DIR}/standin/platform/*.h)
install(FILES ${koltra_platform_headers} DESTINATION ${koltra_install_includedir}/platform)

set(koltra_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/koltra)
install(EXPORT koltraTargets NAMESPACE koltra:: DESTINATION ${koltra_cmake_dir})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/koltraConfig.cmake.in
  ${PROJECT_BINARY_DIR}/koltraConfig.cmake INSTALL_DESTINATION ${koltra_cmake_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/koltraConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/koltraConfig.cmake ${PROJECT_BINARY_DIR}/koltraConfigVersion.cmake
        DESTINATION ${koltra_cmake_dir})

configure_file(${PROJECT_SOURCE_DIR}/cmake/koltra.pc.in ${PROJECT_BINARY_DIR}/koltra.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/koltra.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
