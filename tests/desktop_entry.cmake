# Fails when the desktop entry lacks what the desktop needs to open PDFs with
# the program, or when desktop-file-validate (VALIDATE, when found) refuses it.
file(STRINGS ${ENTRY} lines)
set(expected
    "[Desktop Entry]"
    "Type=Application"
    "Name=Marquillo"
    "Exec=marquillo %F"
    "Icon=marquillo"
    "MimeType=application/pdf;"
    "Categories=Office;")
foreach(line ${expected})
    list(FIND lines "${line}" found)
    if(found LESS 0)
        message(FATAL_ERROR "${ENTRY}: no line \"${line}\"")
    endif()
endforeach()
if(VALIDATE)
    execute_process(COMMAND ${VALIDATE} ${ENTRY} RESULT_VARIABLE result OUTPUT_VARIABLE out
                    ERROR_VARIABLE out)
    if(NOT result EQUAL 0 OR out MATCHES "error")
        message(FATAL_ERROR "desktop-file-validate: ${out}")
    endif()
endif()
