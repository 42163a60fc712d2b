# Writes a C++ source defining `std::span<const unsigned char> ${FUNCTION}()` over the bytes of INPUT.
# Run as: cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -DFUNCTION=<name> -DHEADER=<include> -P EmbedFile.cmake
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUTPUT}.tmp"
  "#include \"${HEADER}\"\n\nnamespace fl {\n\nnamespace {\nconst unsigned char kBytes[] = {${bytes}};\n}\n\n"
  "std::span<const unsigned char> ${FUNCTION}() {\n    return kBytes;\n}\n\n}  // namespace fl\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
