# Fails when a source file includes a header of a layer above its own or of a sibling
# subsystem: includes only point down. Run by the build before any library is compiled:
#   cmake -DROOT=<source dir> -P tools/check_layers.cmake
cmake_minimum_required(VERSION 3.25)
# Each folder with the folders it may include, besides itself. Below the editor: the emulated PC
# (surface, graphics, keyboard, mouse driver, font, code page, the device interface), the host's
# services on it (files, signals, clock, output files), the file formats' codecs, and the
# backends that implement the device; the recorder is shared by the script and window backends,
# the picture decoder by the window and the script mode.
set(below_editor pc host formats)
set(allowed_pc "")
set(allowed_host pc)
set(allowed_formats pc host)
set(allowed_backends/recorder pc)
set(allowed_backends/script ${below_editor} backends/recorder)
set(allowed_backends/window ${below_editor} backends/recorder)
set(allowed_backends/browser ${below_editor})
set(allowed_backends/pictures ${below_editor})
set(allowed_editor ${below_editor})
set(allowed_text ${below_editor} editor)
# A paint tool is a unit of the drawing subsystem, in a folder of its own that only the
# subsystem includes.
set(allowed_drawing ${below_editor} editor drawing/tools)
set(allowed_drawing/tools ${below_editor} editor drawing)
set(allowed_documents ${below_editor} editor)
set(allowed_loop ${below_editor} editor text drawing documents)
set(allowed_session ${below_editor} editor text drawing documents loop)
set(allowed_app ${below_editor} backends/recorder backends/script backends/window backends/pictures editor text drawing
    documents loop session)
set(allowed_web ${below_editor} backends/browser editor text drawing documents loop session app)

set(folders pc host formats backends/recorder backends/script backends/window backends/browser
            backends/pictures editor text drawing drawing/tools documents loop session app web)
set(faults "")
foreach(folder ${folders})
  file(GLOB sources ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(source ${sources})
    file(STRINGS ${source} includes REGEX "^#include \"[^\"]+\"")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"(.+)/[^/]+\"$" "\\1" included "${line}")
      if(included STREQUAL folder OR included IN_LIST allowed_${folder})
        continue()
      endif()
      file(RELATIVE_PATH name ${ROOT} ${source})
      string(APPEND faults "  ${name}: ${line} (${folder}/ may include only ${allowed_${folder}})\n")
    endforeach()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "Includes that point up or sideways:\n${faults}")
endif()
