# Runs the program for two seconds of real time with SDL's disk audio driver, which records what the
# mixer plays, and checks that the game's music reached the device.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
file(WRITE ${OUT}/script.txt "wait 2\nquit\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=${OUT}/out.raw
                        ${PROGRAM} --headless --data-dir ${OUT}/data --script ${OUT}/script.txt
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the program exited with ${rc}")
endif()
file(SIZE ${OUT}/out.raw size)
if(size LESS 100000)
    message(FATAL_ERROR "the device got only ${size} bytes in two seconds")
endif()
# From half a second in, the music has started, so the samples are not all zero (the rest of the
# recording, not a fixed window: a loaded machine starts the music later).
file(READ ${OUT}/out.raw samples HEX OFFSET 44100)
if(samples MATCHES "^0*$")
    message(FATAL_ERROR "the device played only silence")
endif()
