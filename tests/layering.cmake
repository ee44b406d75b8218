# The layers of src/, checked on every include:
# - library headers (poppler, qpdf, sqlite3, curl, openssl) only in platform/;
# - the headless folders, in this order, include only folders before them (or
#   themselves) and no widget header: platform < common < model < storage <
#   engine < document;
# - the interface's building blocks, controls < pageview, include headless
#   folders and the blocks before them, never a window folder or core;
# - the windows and core form the top; nothing includes app.
# A folder of src/ that is in none of these lists fails the check, so that a
# new folder is placed in a layer when it is made.
set(headless platform common model storage engine document)
set(blocks controls pageview)
set(top core windows docwindow stampeditor doclist tools update updater)
set(entry app)

# The rank of a folder: headless 0-5, blocks 10-11, top 20, entry 30; -1 when
# the folder is in no layer.
function(layer_rank folder out)
    list(FIND headless ${folder} i)
    if(i GREATER_EQUAL 0)
        set(${out} ${i} PARENT_SCOPE)
        return()
    endif()
    list(FIND blocks ${folder} i)
    if(i GREATER_EQUAL 0)
        math(EXPR i "10 + ${i}")
        set(${out} ${i} PARENT_SCOPE)
        return()
    endif()
    list(FIND top ${folder} i)
    if(i GREATER_EQUAL 0)
        set(${out} 20 PARENT_SCOPE)
        return()
    endif()
    list(FIND entry ${folder} i)
    if(i GREATER_EQUAL 0)
        set(${out} 30 PARENT_SCOPE)
        return()
    endif()
    set(${out} -1 PARENT_SCOPE)
endfunction()

# Whether code of rank `from` may include code of rank `to`: a folder
# includes its own layer's earlier folders and every lower layer; the top
# folders include one another.
function(may_include from to out)
    if(to LESS_EQUAL from)
        set(${out} TRUE PARENT_SCOPE)
    else()
        set(${out} FALSE PARENT_SCOPE)
    endif()
endfunction()

set(failures "")
file(GLOB_RECURSE files ${SRC}/*.h ${SRC}/*.cpp ${SRC}/*.inc)
foreach(f ${files})
    file(RELATIVE_PATH rel ${SRC} ${f})
    if(NOT rel MATCHES "/")
        continue() # files at the top of src/ (none today) belong to no layer
    endif()
    string(REGEX REPLACE "/.*" "" folder ${rel})
    layer_rank(${folder} from)
    if(from EQUAL -1)
        list(APPEND failures "${rel}: the folder ${folder} is in no layer")
        continue()
    endif()
    file(STRINGS ${f} includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${includes})
        if(NOT folder STREQUAL "platform" AND line MATCHES "(poppler|qpdf/|sqlite3|sqlcipher|curl/|openssl/)")
            list(APPEND failures "${rel}: ${line}")
        endif()
        if(from LESS 10 AND
           line MATCHES "(QtWidgets|<QWidget|<QApplication|<QMessageBox|<QDialog|<QMainWindow|<QMenu|<QComboBox|<QAbstractButton|<QPushButton|<QLabel|<QFileDialog)")
            list(APPEND failures "${rel}: ${line} (a widget header in a headless folder)")
        endif()
        if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([A-Za-z_]+)/")
            set(target ${CMAKE_MATCH_1})
            layer_rank(${target} to)
            may_include(${from} ${to} ok)
            if(to EQUAL -1 OR NOT ok)
                list(APPEND failures "${rel}: ${line} (${folder} may not include ${target})")
            endif()
        endif()
    endforeach()
endforeach()
if(failures)
    string(REPLACE ";" "\n" text "${failures}")
    message(FATAL_ERROR "Layering broken:\n${text}")
endif()
message(STATUS "layering: ${CMAKE_CURRENT_LIST_FILE} ok")
