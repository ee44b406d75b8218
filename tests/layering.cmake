# The layers of src/, checked on every include:
# - library headers (poppler, qpdf, sqlite3, curl, openssl, cups) only in platform/;
# - the headless folders, in this order, include only folders before them (or
#   themselves) and no widget header: platform < common < model < storage <
#   engine < document;
# - the interface's building blocks, controls < pageview < windowkit, include
#   headless folders and the blocks before them, never a window folder or core;
# - the window folders come in levels: a window folder includes the blocks,
#   the headless folders and the window folders of earlier levels only, never
#   a folder of its own level, never core: windows < docwindow, stampeditor,
#   update, updater < tools < doclist;
# - core (the application object, which makes the windows) includes them all;
#   app, the entry, includes core; nothing includes app.
# A folder of src/ that is in none of these lists fails the check, so that a
# new folder is placed in a layer when it is made. A broken rule is reported
# as "file:line: the include (the rule)".
set(headless platform common model storage engine document)
set(blocks controls pageview windowkit)
set(window_levels "windows" "docwindow stampeditor update updater" "tools" "doclist")
set(top core)
set(entry app)

# The rank of a folder: headless 0-5, blocks 10-12, window levels 20-23, core
# 30, entry 40; -1 when the folder is in no layer.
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
    set(level 20)
    foreach(names IN LISTS window_levels)
        string(REPLACE " " ";" names "${names}")
        list(FIND names ${folder} i)
        if(i GREATER_EQUAL 0)
            set(${out} ${level} PARENT_SCOPE)
            return()
        endif()
        math(EXPR level "${level} + 1")
    endforeach()
    list(FIND top ${folder} i)
    if(i GREATER_EQUAL 0)
        set(${out} 30 PARENT_SCOPE)
        return()
    endif()
    list(FIND entry ${folder} i)
    if(i GREATER_EQUAL 0)
        set(${out} 40 PARENT_SCOPE)
        return()
    endif()
    set(${out} -1 PARENT_SCOPE)
endfunction()

# The rule that code of rank `rank` keeps, in words, for the report.
function(layer_rule rank out)
    set(levels "")
    foreach(names IN LISTS window_levels)
        string(REPLACE " " ", " names "${names}")
        list(APPEND levels "${names}")
    endforeach()
    string(REPLACE ";" " < " windows "${levels}")
    if(rank LESS 10)
        set(text "a headless folder includes only the headless folders before it: platform < common < model < storage < engine < document")
    elseif(rank LESS 20)
        set(text "a building block includes only headless folders and the blocks before it: controls < pageview < windowkit")
    elseif(rank LESS 30)
        set(text "a window folder includes blocks, headless folders and the window folders of earlier levels only, never core: ${windows}")
    elseif(rank LESS 40)
        set(text "core includes every folder but app")
    else()
        set(text "nothing includes app")
    endif()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Whether code of folder `from` (rank `from_rank`) may include code of folder
# `to` (rank `to_rank`): its own folder and every folder of a lower rank;
# two window folders of one level never include each other.
function(may_include from from_rank to to_rank out)
    if(from STREQUAL to OR to_rank LESS from_rank)
        set(${out} TRUE PARENT_SCOPE)
    else()
        set(${out} FALSE PARENT_SCOPE)
    endif()
endfunction()

# The line number of the first line of `file` that is `line`.
function(line_number file line out)
    file(READ ${file} content)
    string(FIND "${content}" "${line}" at)
    string(SUBSTRING "${content}" 0 ${at} before)
    string(REGEX MATCHALL "\n" breaks "${before}")
    list(LENGTH breaks n)
    math(EXPR n "${n} + 1")
    set(${out} ${n} PARENT_SCOPE)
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
        list(APPEND failures "src/${rel}: the folder ${folder} is in no layer")
        continue()
    endif()
    file(STRINGS ${f} includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${includes})
        set(broken "")
        if(NOT folder STREQUAL "platform" AND line MATCHES "(poppler|qpdf/|sqlite3|sqlcipher|curl/|openssl/|cups/)")
            set(broken "library headers stay in platform")
        endif()
        if(from LESS 10 AND
           line MATCHES "(QtWidgets|<QWidget|<QApplication|<QMessageBox|<QDialog|<QMainWindow|<QMenu|<QComboBox|<QAbstractButton|<QPushButton|<QLabel|<QFileDialog)")
            set(broken "a widget header in a headless folder")
        endif()
        if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([A-Za-z_]+)/")
            set(target ${CMAKE_MATCH_1})
            layer_rank(${target} to)
            may_include(${folder} ${from} ${target} ${to} ok)
            if(to EQUAL -1)
                set(broken "${target} is in no layer")
            elseif(NOT ok)
                layer_rule(${from} rule)
                set(broken "${folder} may not include ${target}: ${rule}")
            endif()
        endif()
        if(broken)
            line_number(${f} "${line}" n)
            list(APPEND failures "src/${rel}:${n}: ${line} (${broken})")
        endif()
    endforeach()
endforeach()
if(failures)
    # One unwrapped line per broken include, so that editors and CI link the
    # file and line.
    foreach(failure IN LISTS failures)
        message("${failure}")
    endforeach()
    list(LENGTH failures n)
    message(FATAL_ERROR "Layering broken: ${n} include(s) against the layers above")
endif()
message(STATUS "layering: ${CMAKE_CURRENT_LIST_FILE} ok")
