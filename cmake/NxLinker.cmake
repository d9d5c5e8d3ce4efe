# Links with mold when it is installed: the build links several hundred programs and modules,
# and mold links them about three times faster than the default linker. Without it the default
# linker is used.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=mold NX_HAVE_MOLD)
if(NX_HAVE_MOLD)
  add_link_options(-fuse-ld=mold)
endif()
