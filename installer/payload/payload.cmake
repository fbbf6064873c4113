# dkmr_payload(<output zip> <entry name>=<file> ... [DEPENDS <targets or files>...])
#
# Builds a payload archive with make_payload. Entry files may be generator expressions such as
# $<TARGET_FILE:svcchat>; name their targets under DEPENDS so the archive is rebuilt with them.
function(dkmr_payload out_zip)
  cmake_parse_arguments(P "" "" "DEPENDS" ${ARGN})
  add_custom_command(
    OUTPUT ${out_zip}
    COMMAND dkmr_make_payload ${out_zip} ${P_UNPARSED_ARGUMENTS}
    DEPENDS dkmr_make_payload ${P_DEPENDS}
    COMMENT "Building payload ${out_zip}"
    VERBATIM)
endfunction()
