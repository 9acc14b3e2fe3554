# Packs the Windows ZIP (cmake -P, from cmake/windows_package.cmake): the
# programs, LICENSE.txt and LEGGIMI.txt with Windows line ends, in one
# folder, with fixed modes, every entry dated EPOCH (SOURCE_DATE_EPOCH) (in UTC, as ZIP dates have no
# zone) and no extra attributes, so the same build gives the same bytes.
set(epoch "${EPOCH}")
set(folder ${STAGE}/nusteligon)
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${folder})
foreach(program IN LISTS PROGRAMS)
  file(COPY ${program} DESTINATION ${folder})
endforeach()
foreach(pair "${LICENSE}=LICENSE.txt" "${README}=LEGGIMI.txt")
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 from)
  list(GET pair 1 to)
  file(READ ${from} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${folder}/${to} "${text}")
endforeach()
# Modes of their own, whatever the umask of the build.
file(GLOB files ${folder}/*)
file(CHMOD ${files} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(CHMOD ${folder} ${folder}/nusteligon.exe ${folder}/nusteligon-replay.exe
     PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(GLOB names RELATIVE ${STAGE} ${folder}/*)
list(SORT names)
list(PREPEND names nusteligon)
foreach(name IN LISTS names)
  execute_process(COMMAND touch -h -d @${epoch} ${STAGE}/${name} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
file(REMOVE ${OUT})
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${ZIP} -X -q -9 ${OUT} ${names}
                WORKING_DIRECTORY ${STAGE} COMMAND_ERROR_IS_FATAL ANY)
