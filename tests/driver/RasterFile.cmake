# Draws a curve on the grid through the driver, writes the raster, and checks the file: a binary
# PPM of the chart's size whose pixels are the grid's and the curve's where they must be.
file(MAKE_DIRECTORY ${WORK_DIR})
file(REMOVE ${WORK_DIR}/chart.ppm)
file(WRITE ${WORK_DIR}/commands "curve 2 5 5\ngrid\npen 008000\nplot\nraster chart.ppm\n")
string(REPLACE "|" ";" EMULATOR "${EMULATOR}")
execute_process(COMMAND ${EMULATOR} ${DRIVER}
                INPUT_FILE ${WORK_DIR}/commands
                OUTPUT_VARIABLE answers
                ERROR_VARIABLE errors
                RESULT_VARIABLE status
                WORKING_DIRECTORY ${WORK_DIR})
if(NOT status EQUAL 0 OR NOT errors STREQUAL "" OR NOT answers STREQUAL "ok\nok\nok\nok\nok\n")
  message(FATAL_ERROR "the driver exited with ${status}, answered\n${answers}and wrote\n${errors}")
endif()

set(width 401)
set(height 201)
set(header "P6\n${width} ${height}\n255\n")
string(LENGTH "${header}" header_size)
math(EXPR expected_size "${header_size} + ${width} * ${height} * 3")
file(SIZE ${WORK_DIR}/chart.ppm size)
if(NOT size EQUAL expected_size)
  message(FATAL_ERROR "chart.ppm has ${size} bytes, not ${expected_size}")
endif()
file(READ ${WORK_DIR}/chart.ppm start LIMIT ${header_size})
if(NOT start STREQUAL header)
  message(FATAL_ERROR "chart.ppm starts with '${start}'")
endif()

function(expect_pixel x y rgb why)
  math(EXPR offset "${header_size} + (${y} * ${width} + ${x}) * 3")
  file(READ ${WORK_DIR}/chart.ppm pixel OFFSET ${offset} LIMIT 3 HEX)
  if(NOT pixel STREQUAL rgb)
    message(SEND_ERROR "pixel (${x}, ${y}) is ${pixel}, not ${rgb}: ${why}")
  endif()
endfunction()

expect_pixel(0 0 808080 "the top-left crossing, grey, where the top line is drawn last")
expect_pixel(100 10 000000 "a dot of the black line under the first axis value")
expect_pixel(100 11 ffffff "a gap of that line")
expect_pixel(400 100 000000 "a dot of the black line at the right edge")
expect_pixel(400 200 ffffff "the corner, on neither last line")
expect_pixel(80 30 008000 "the vertex of point 20, where the curve's next segment starts")
expect_pixel(399 3 008000 "the flat end of the curve on y = 3")
expect_pixel(10 110 ffffff "inside a cell")

# The window's chart: a calculation through the form leaves on its raster what the chart layer
# draws for the same curve on a fresh grid, pixel for pixel.
if(WITH_WINDOW)
  file(REMOVE ${WORK_DIR}/form.ppm ${WORK_DIR}/layer.ppm)
  file(WRITE ${WORK_DIR}/form-commands
       "form\nset Edit1 2\nset Edit2 5\nset Edit3 5\nclick Button1\nform-raster form.ppm\n"
       "erase\ngrid\ncurve 2 5 5\npen 000000\nplot\nraster layer.ppm\n")
  execute_process(COMMAND ${EMULATOR} ${DRIVER}
                  INPUT_FILE ${WORK_DIR}/form-commands
                  OUTPUT_VARIABLE answers
                  ERROR_VARIABLE errors
                  RESULT_VARIABLE status
                  WORKING_DIRECTORY ${WORK_DIR})
  string(REPEAT "ok\n" 12 all_ok)
  if(NOT status EQUAL 0 OR NOT errors STREQUAL "" OR NOT answers STREQUAL all_ok)
    message(FATAL_ERROR "the driver exited with ${status}, answered\n${answers}and wrote\n${errors}")
  endif()
  file(SHA256 ${WORK_DIR}/form.ppm form_hash)
  file(SHA256 ${WORK_DIR}/layer.ppm layer_hash)
  if(NOT form_hash STREQUAL layer_hash)
    message(FATAL_ERROR "the window's chart (form.ppm) differs from the chart layer's (layer.ppm)")
  endif()
endif()
