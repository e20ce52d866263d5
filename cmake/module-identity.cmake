# Run after the drawing module is built: writes its size and SHA-256 into a source of the
# program, which loads only that very file. Invoked as
#   cmake -DMODULE=<module file> -DOUTPUT=<source to write> -P module-identity.cmake
# With MODULE empty (before the first build) the source names no module at all.
set(size 0)
set(digest "")
if(MODULE)
  file(SIZE "${MODULE}" size)
  file(SHA256 "${MODULE}" digest)
endif()
file(WRITE "${OUTPUT}"
     "// Written at build time from the drawing module as it was built.\n"
     "#include \"render/renderers.h\"\n\n"
     "namespace roofspan {\n\n"
     "const ModuleIdentity kRenderModuleIdentity = {${size}U, \"${digest}\"};\n\n"
     "}  // namespace roofspan\n")
