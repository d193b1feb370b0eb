# Every C++ block of the README that names its headers compiles as it stands, against the
# build's headers with the build's compiler and flags (syntax only: nothing is linked).
#
# Which blocks, and how:
# - A block fenced with ```cpp that holds an #include line is checked; one without an
#   #include continues another block (it uses names that block made) and is left alone.
# - A block with its own `int main(` is compiled as written.
# - Any other checked block is a fragment of a main function: its #include lines go first,
#   the rest of it becomes the body of `int main() { ... }`.
# Errors name the README and the line there.
#   README CXX FLAGS (the flags file the build generated) WORK
cmake_minimum_required(VERSION 3.25)
include(${FLAGS})
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# The command line of a translation unit of the build, as CMake writes one: the compiler's
# own folders left to the compiler, the outside libraries' folders (those beyond the source
# and build trees) as system folders.
separate_arguments(cxx_flags UNIX_COMMAND "${CXX_FLAGS}")
set(command ${CXX} ${cxx_flags} ${STANDARD} ${OPTIONS})
foreach(d ${DEFINES})
  list(APPEND command -D${d})
endforeach()
list(REMOVE_DUPLICATES INCLUDES)
foreach(dir ${INCLUDES})
  if(dir IN_LIST IMPLICIT_INCLUDES)
    continue()
  endif()
  string(FIND "${dir}/" "${SOURCE_DIR}/" in_source)
  string(FIND "${dir}/" "${BINARY_DIR}/" in_build)
  if(in_source EQUAL 0 OR in_build EQUAL 0)
    list(APPEND command -I${dir})
  else()
    list(APPEND command -isystem ${dir})
  endif()
endforeach()
list(JOIN command " " shown)
message(STATUS "each block: ${shown} -fsyntax-only BLOCK")

# C++ text holds ";" and "[", which CMake lists split on or group by: the blocks are found
# and cut with string positions and regular expressions on whole texts, never as lists.
file(READ ${README} text)
set(fence "```cpp\n")
string(LENGTH "${fence}" fence_length)
set(rest "${text}")
set(offset_lines 1)
set(checked 0)
set(failures "")
while(TRUE)
  string(FIND "${rest}" "${fence}" at)
  if(at EQUAL -1)
    break()
  endif()
  # The README line of the block's first line of code.
  string(SUBSTRING "${rest}" 0 ${at} before)
  string(REGEX MATCHALL "\n" newlines "${before}")
  list(LENGTH newlines n)
  math(EXPR first_line "${offset_lines} + ${n} + 1")
  math(EXPR start "${at} + ${fence_length}")
  string(SUBSTRING "${rest}" ${start} -1 rest)
  string(FIND "${rest}" "```" end)
  if(end EQUAL -1)
    message(FATAL_ERROR "README.md: the cpp block at line ${first_line} is never closed")
  endif()
  string(SUBSTRING "${rest}" 0 ${end} block)
  string(SUBSTRING "${rest}" ${end} -1 rest)
  string(REGEX MATCHALL "\n" newlines "${block}")
  list(LENGTH newlines n)
  math(EXPR offset_lines "${first_line} + ${n}")

  if(NOT block MATCHES "(^|\n)[ \t]*#[ \t]*include")
    message(STATUS "README.md:${first_line}: no #include, continues another block: not compiled alone")
    continue()
  endif()
  if(block MATCHES "(^|\n)int main\\(")
    set(source "#line ${first_line} \"${README}\"\n${block}")
  else()
    string(REGEX MATCHALL "(^|\n)[ \t]*#[ \t]*include[^\n]*" includes "${block}")
    string(REPLACE ";" "" includes "${includes}")
    # Each #include left as an empty line, so the body's lines keep their README numbers.
    string(REGEX REPLACE "(^|\n)[ \t]*#[ \t]*include[^\n]*" "\\1" body "${block}")
    set(source "${includes}\nint main() {\n#line ${first_line} \"${README}\"\n${body}}\n")
  endif()
  set(file ${WORK}/block_at_line_${first_line}.cpp)
  file(WRITE ${file} "${source}")
  execute_process(COMMAND ${command} -fsyntax-only ${file} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  math(EXPR checked "${checked} + 1")
  if(NOT rc EQUAL 0)
    string(APPEND failures "\nthe block at README.md:${first_line} does not compile (${file}):\n${out}")
  else()
    message(STATUS "README.md:${first_line}: compiles")
  endif()
endwhile()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
if(checked EQUAL 0)
  message(FATAL_ERROR "README.md has no cpp block with an #include: the blocks were not found")
endif()
