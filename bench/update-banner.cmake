# The update bar's release-notes conversion on large and hostile descriptions.
add_executable(notes_text_bench ${CMAKE_CURRENT_LIST_DIR}/NotesTextBench.cpp)
target_link_libraries(notes_text_bench PRIVATE quorvel_update_banner benchmark::benchmark)
