# Fails when the desktop entry lacks what the desktop needs to open PDFs with
# the program, or when desktop-file-validate (VALIDATE, when found) refuses it.
file(READ ${ENTRY} content)
set(content "\n${content}")
# Each line is checked on its own: a CMake list would split at the ";" that
# the entry's lists end with.
function(require line)
    string(FIND "${content}" "\n${line}\n" found)
    if(found LESS 0)
        message(FATAL_ERROR "${ENTRY}: no line \"${line}\"")
    endif()
endfunction()
require([=[[Desktop Entry]]=])
require([=[Type=Application]=])
require([=[Name=Marquillo]=])
require([=[Exec=marquillo %F]=])
require([=[Icon=marquillo]=])
require([=[MimeType=application/pdf;]=])
require([=[Categories=Office;]=])
if(VALIDATE)
    execute_process(COMMAND ${VALIDATE} ${ENTRY} RESULT_VARIABLE result OUTPUT_VARIABLE out
                    ERROR_VARIABLE out)
    if(NOT result EQUAL 0 OR out MATCHES "error")
        message(FATAL_ERROR "desktop-file-validate: ${out}")
    endif()
endif()
