# cmake -DINPUT=icon.png -DOUTPUT=file.cpp -P embed_icon.cmake
#
# Writes OUTPUT, a C++ source that holds the window's icon (a PNG) byte for
# byte as vod::window_icon_png() (driver/sdl/window_icon.hpp), made again
# whenever the picture changes.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REPEAT "0x..," 16 line)
string(REGEX REPLACE "(${line})" "\\1\n    " bytes "${bytes}")
set(out "// Generated from data/icons by cmake/embed_icon.cmake: do not edit.\n")
string(APPEND out "#include \"driver/sdl/window_icon.hpp\"\n\nnamespace vod {\nnamespace {\n\n")
string(APPEND out "constexpr std::uint8_t icon_bytes[${size}] = {\n    ${bytes}};\n\n}  // namespace\n\n")
string(APPEND out "std::span<const std::uint8_t> window_icon_png() {\n    return icon_bytes;\n}\n\n}  // namespace vod\n")
file(WRITE ${OUTPUT}.new "${out}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
