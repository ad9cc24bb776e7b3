# cmake -DTOOL=clavix-dbf -DMANUAL=clavix-dbf.1 -P HelpMatchesManual.cmake
# Fails unless the commands and options that `clavix-dbf --help` shows are those the manual
# page's synopsis and option list name, and each command's synopsis names the same options in
# both.
execute_process(COMMAND ${TOOL} --help OUTPUT_VARIABLE help RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "clavix-dbf --help exited with ${result}")
endif()
file(READ ${MANUAL} manual)
string(REPLACE "\\-" "-" manual "${manual}")

function(words_matching regex text out)
    string(REGEX MATCHALL "${regex}" found "${text}")
    list(TRANSFORM found REPLACE "${regex}" "\\1")
    list(REMOVE_DUPLICATES found)
    list(SORT found)
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

words_matching("clavix-dbf ([a-z]+)" "${help}" helpCommands)
words_matching("\n\\.B clavix-dbf ([a-z]+)" "${manual}" manualCommands)
words_matching("(--[a-z][a-z-]*)" "${help}" helpOptions)
words_matching("(--[a-z][a-z-]*)" "${manual}" manualOptions)

if(NOT helpCommands STREQUAL manualCommands)
    message(FATAL_ERROR "Commands: --help has '${helpCommands}', the manual '${manualCommands}'")
endif()
if(NOT helpOptions STREQUAL manualOptions)
    message(FATAL_ERROR "Options: --help has '${helpOptions}', the manual '${manualOptions}'")
endif()
# A command's synopsis: in --help its lines up to the indented help line, in the manual its
# lines up to the next ".br".
foreach(command IN LISTS helpCommands)
    string(REGEX MATCH "  clavix-dbf ${command} [^\n]*(\n     [ ]+[^ ][^\n]*)*" helpSynopsis "${help}")
    string(REGEX MATCH "\n\\.B clavix-dbf ${command}\n([^.]|\\.[^b])*" manualSynopsis "${manual}")
    words_matching("(--[a-z][a-z-]*)" "${helpSynopsis}" helpCommandOptions)
    words_matching("(--[a-z][a-z-]*)" "${manualSynopsis}" manualCommandOptions)
    if(NOT helpCommandOptions STREQUAL manualCommandOptions)
        message(FATAL_ERROR "${command}: --help has '${helpCommandOptions}', "
            "the manual '${manualCommandOptions}'")
    endif()
endforeach()

message(STATUS "Commands ${helpCommands}; options ${helpOptions}")
