# cmake -DWEB_DIR=dir -DFILES=a.html,b.js -DOUTPUT=file.cpp -P embed_web.cmake
#
# Writes OUTPUT, a C++ source that holds each of the page files in WEB_DIR
# as it is, byte for byte: web/player.html becomes
# vod::toolkit::web_player_html, a std::string_view (names: the file's name,
# its dots and dashes as underscores). Publishing puts them into the sites it
# writes (cmake/web_files.cmake runs this whenever a file changes).
string(REPLACE "," ";" files "${FILES}")
set(out "// Generated from web/ by cmake/embed_web.cmake: do not edit.\n")
string(APPEND out "#include \"toolkit/publish/web_files.hpp\"\n\nnamespace vod::toolkit {\nnamespace {\n\n")
set(views "")
foreach(file ${files})
  get_filename_component(base ${file} NAME)
  string(MAKE_C_IDENTIFIER "web_${base}" name)
  file(READ ${WEB_DIR}/${file} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  # Sixteen bytes a line.
  string(REPEAT "0x..," 16 line)
  string(REGEX REPLACE "(${line})" "\\1\n    " bytes "${bytes}")
  string(APPEND out "constexpr unsigned char ${name}_bytes[${size} + 1] = {\n    ${bytes}0};\n\n")
  string(APPEND views "const std::string_view ${name}(reinterpret_cast<const char*>(${name}_bytes), ${size});\n")
endforeach()
string(APPEND out "}  // namespace\n\n${views}\n}  // namespace vod::toolkit\n")
file(WRITE ${OUTPUT}.new "${out}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
