# The sources of each layer, shared by the three builds of the same core: the desktop program
# (CMakeLists.txt), the browser version (web/) and the fuzz targets (fuzz/). Sets
# pagedit_LAYER_sources for every folder that is a layer (backends/script gives
# pagedit_backends_script_sources), and pagedit_core_sources for the editor without a backend
# or a program around it.
cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH pagedit_root)
set(pagedit_layers pc host formats backends/recorder backends/script backends/window
                   backends/browser backends/pictures editor text drawing drawing/tools documents loop session app)
foreach(layer ${pagedit_layers})
  string(REPLACE "/" "_" variable ${layer})
  file(GLOB pagedit_${variable}_sources CONFIGURE_DEPENDS ${pagedit_root}/${layer}/*.cpp)
endforeach()

# The paint tools are built into the drawing subsystem, the only one that may include them.
list(APPEND pagedit_drawing_sources ${pagedit_drawing_tools_sources})

# The PNG writer needs libpng, which only the desktop program links: the browser makes its
# screenshots from the canvas.
set(pagedit_png_sources ${pagedit_root}/formats/png_writer.cpp)
list(REMOVE_ITEM pagedit_formats_sources ${pagedit_png_sources})
# The desktop program's main; the browser's is web/main.cpp.
set(pagedit_main_source ${pagedit_root}/app/main.cpp)
list(REMOVE_ITEM pagedit_app_sources ${pagedit_main_source})

set(pagedit_core_sources ${pagedit_pc_sources} ${pagedit_host_sources} ${pagedit_formats_sources}
    ${pagedit_editor_sources} ${pagedit_text_sources} ${pagedit_drawing_sources}
    ${pagedit_documents_sources} ${pagedit_loop_sources} ${pagedit_session_sources})
