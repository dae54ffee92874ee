# The text screen's CP437 glyphs are made at build time from Debian's unifont package.
set(KALVEN_FONT_SOURCE "")
