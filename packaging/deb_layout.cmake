# Run by CPack on the staged tree, before the Debian package is packed.
#
# ImageMagick's viewer owns the command `display` on Debian, through the
# alternatives system. A package file at /usr/bin/display would silently
# replace that link, and removing the package would take ImageMagick's
# command with it. So the tour viewer lives in /usr/lib/tsp-suite, is
# always there as tsp-display, and joins the `display` alternative
# (postinst) without taking it from a viewer already installed.
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr")
file(MAKE_DIRECTORY "${root}/lib/tsp-suite")
file(RENAME "${root}/bin/tsp-display" "${root}/lib/tsp-suite/display")
file(CREATE_LINK ../lib/tsp-suite/display "${root}/bin/tsp-display" SYMBOLIC)
file(REMOVE "${root}/bin/display")

# Debian's documents: the changelog compressed, the copyright as it is.
set(doc "${root}/share/doc/tsp-suite")
file(ARCHIVE_CREATE OUTPUT "${doc}/changelog.gz" PATHS "${doc}/changelog" FORMAT raw COMPRESSION GZip)
file(REMOVE "${doc}/changelog")

# Manual pages are compressed in Debian; the alternative's man-page link
# (display.1.gz) must name a compressed page.
file(GLOB pages "${root}/share/man/man*/*.[1-9]")
foreach(page IN LISTS pages)
  file(ARCHIVE_CREATE OUTPUT "${page}.gz" PATHS "${page}" FORMAT raw COMPRESSION GZip)
  file(REMOVE "${page}")
endforeach()
