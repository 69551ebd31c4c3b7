# Runs the program headless with a script and checks what it leaves behind.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
file(WRITE ${OUT}/script.txt "frames 30\ntap-object btnPop\nwait 0.5\nscreenshot ${OUT}/mid.png\nframes 10\n")
execute_process(COMMAND ${PROGRAM} --headless --frames 90 --fixed-dt 0.016 --data-dir ${OUT}/data
                        --show Prefabs/Demo/UIDemo
                        --script ${OUT}/script.txt --screenshot ${OUT}/last.png --dump-scene ${OUT}/scene.json
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the program exited with ${rc}")
endif()
foreach(f mid.png last.png scene.json)
    if(NOT EXISTS ${OUT}/${f})
        message(FATAL_ERROR "the run left no ${f}")
    endif()
endforeach()
file(READ ${OUT}/scene.json dump)
if(NOT dump MATCHES "btnPop")
    message(FATAL_ERROR "the scene dump lacks the demo's button")
endif()
file(WRITE ${OUT}/bad.txt "tap-object NoSuchThing\n")
execute_process(COMMAND ${PROGRAM} --headless --frames 30 --data-dir ${OUT}/data --script ${OUT}/bad.txt
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 3)
    message(FATAL_ERROR "a script step that cannot be done should exit with 3, not ${rc}")
endif()
