# The catalogue's Chinese as a C++ table, made at build time from the same
# .ts files lrelease compiles, for a program that has no Qt to read the .qm
# with (fenquar-batch on Linux). It keeps what lrelease keeps: every message
# with a translation, unfinished ones too, none marked vanished or obsolete.
#
#   cmake -DOUTPUT=table.inc -DTS_FILES="a.ts|b.ts" -P catalogue_table.cmake
#
# The output holds every text once, NUL-ended, in one array, and the messages
# as offsets into it: a table of places, not of pointers, so that loading the
# program relocates nothing of it.

cmake_minimum_required(VERSION 3.25)

set(delimiter "fq")
set(text_size 0)
set(text_literals "")
set(entries "")
set(message_count 0)

# `value` appended to the array of texts; its offset in `out`.
function(append_text value out)
    string(FIND "${value}" ")${delimiter}\"" clash)
    if(NOT clash EQUAL -1)
        message(FATAL_ERROR "catalogue_table: a text holds )${delimiter}\"")
    endif()
    string(LENGTH "${value}" bytes) # CMake's lengths count bytes
    set(${out} ${text_size} PARENT_SCOPE)
    math(EXPR next "${text_size} + ${bytes} + 1")
    set(text_size ${next} PARENT_SCOPE)
    set(text_literals "${text_literals}    R\"${delimiter}(${value})${delimiter}\" \"\\0\"\n"
        PARENT_SCOPE)
endfunction()

# The XML text between `<tag>` and `</tag>` in `element`, entities read; empty
# when there is none. `found` says whether the tag is there.
function(element_text element tag out found)
    string(FIND "${element}" "<${tag}>" start)
    if(start EQUAL -1)
        set(${out} "" PARENT_SCOPE)
        set(${found} FALSE PARENT_SCOPE)
        return()
    endif()
    string(LENGTH "<${tag}>" open)
    math(EXPR start "${start} + ${open}")
    string(SUBSTRING "${element}" ${start} -1 rest)
    string(FIND "${rest}" "</${tag}>" end)
    if(end EQUAL -1)
        message(FATAL_ERROR "catalogue_table: <${tag}> is not closed")
    endif()
    string(SUBSTRING "${rest}" 0 ${end} value)
    string(FIND "${value}" "&#" numeric)
    if(NOT numeric EQUAL -1)
        message(FATAL_ERROR "catalogue_table: a character reference in <${tag}>: ${value}")
    endif()
    string(REPLACE "&lt;" "<" value "${value}")
    string(REPLACE "&gt;" ">" value "${value}")
    string(REPLACE "&quot;" "\"" value "${value}")
    string(REPLACE "&apos;" "'" value "${value}")
    string(REPLACE "&amp;" "&" value "${value}")
    set(${out} "${value}" PARENT_SCOPE)
    set(${found} TRUE PARENT_SCOPE)
endfunction()

string(REPLACE "|" ";" TS_FILES "${TS_FILES}")
foreach(ts IN LISTS TS_FILES)
    file(READ "${ts}" contents)
    string(REPLACE "\r\n" "\n" contents "${contents}")
    string(FIND "${contents}" "numerus=\"yes\"" numerus)
    if(NOT numerus EQUAL -1)
        message(FATAL_ERROR "catalogue_table: ${ts} has plural forms, which the table has not")
    endif()
    while(TRUE)
        string(FIND "${contents}" "<context>" at)
        if(at EQUAL -1)
            break()
        endif()
        string(SUBSTRING "${contents}" ${at} -1 contents)
        string(FIND "${contents}" "</context>" end)
        string(SUBSTRING "${contents}" 0 ${end} context)
        math(EXPR after "${end} + 10")
        string(SUBSTRING "${contents}" ${after} -1 contents)

        string(FIND "${context}" "<message" first)
        string(SUBSTRING "${context}" 0 ${first} head)
        element_text("${head}" name context_name has_name)
        append_text("${context_name}" context_at)
        while(TRUE)
            string(FIND "${context}" "<message" at)
            if(at EQUAL -1)
                break()
            endif()
            string(SUBSTRING "${context}" ${at} -1 context)
            string(FIND "${context}" "</message>" end)
            string(SUBSTRING "${context}" 0 ${end} message)
            string(SUBSTRING "${context}" ${end} -1 context)
            math(EXPR message_count "${message_count} + 1")

            element_text("${message}" source source has_source)
            element_text("${message}" comment comment has_comment)
            # <translation>, <translation type="...">, or <translation/>
            string(REGEX MATCH "<translation( type=\"([a-z]+)\")?>" opening "${message}")
            set(type "${CMAKE_MATCH_2}")
            if(opening STREQUAL "" OR type STREQUAL "vanished" OR type STREQUAL "obsolete")
                continue()
            endif()
            string(REPLACE "${opening}" "<translation>" message "${message}")
            element_text("${message}" translation translation has_translation)
            if(translation STREQUAL "")
                continue()
            endif()
            append_text("${source}" source_at)
            append_text("${comment}" comment_at)
            append_text("${translation}" translation_at)
            string(APPEND entries
                   "    {${context_at}, ${source_at}, ${comment_at}, ${translation_at}},\n")
        endwhile()
    endwhile()
endforeach()

file(WRITE "${OUTPUT}.part"
     "// Made by i18n/catalogue_table.cmake from the .ts files: do not edit.\n"
     "// ${message_count} messages read.\n"
     "inline constexpr char kCatalogueText[] =\n${text_literals}    ;\n"
     "inline constexpr CatalogueEntry kCatalogueEntries[] = {\n${entries}};\n")
file(COPY_FILE "${OUTPUT}.part" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.part")
