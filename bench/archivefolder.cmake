# An archive folder's first page against bsdtar -tf (included by
# CMakeLists.txt beside it).
find_package(LibArchive REQUIRED)
add_executable(bench_archivefolder bench_archivefolder.cpp)
target_link_libraries(bench_archivefolder PRIVATE zqbenchpane zqarchiver LibArchive::LibArchive zqbenchsupport)
target_compile_definitions(bench_archivefolder PRIVATE ZQY_ARCHIVER_DIR="$<TARGET_FILE_DIR:UNZIP32>")
add_dependencies(bench_archivefolder UNZIP32)
