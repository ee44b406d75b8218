# Installs the build into a scratch prefix and checks where each part lands.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${errors}")
endif()
foreach(path
        bin/marquillo
        bin/marquillo-updater
        bin/marquillo-pagereader
        share/applications/marquillo.desktop
        share/icons/hicolor/scalable/apps/marquillo.svg
        share/marquillo/MarquilloEn.pdf
        share/marquillo/MarquilloFr.pdf
        share/marquillo/translations/marquillo_fr.qm)
    if(NOT EXISTS ${PREFIX}/${path})
        message(FATAL_ERROR "not installed: ${path}")
    endif()
endforeach()
# The sources of the help documents and the desktop files are not resources
# of the bundle.
foreach(path share/marquillo/help share/marquillo/marquillo.desktop share/marquillo/icons)
    if(EXISTS ${PREFIX}/${path})
        message(FATAL_ERROR "installed by mistake: ${path}")
    endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX})
