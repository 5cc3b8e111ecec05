// The texture-list rows the front end rewrites before loading: the title's sky and the hero's model names.
#pragma once

class CCscvTable;

// Every row whose file name without extension is "Sky" becomes the packed
// entry "Sky.bin" (first word 0x1004E). Rows are read within their field
// sizes; a name that does not fit stays as it was.
void PatchSkyEntry(CCscvTable* texList);

// The hero list's model-name patch: rows naming the second model set are
// skipped (first word -1), rows of the packed folders are renamed "%s.bin"
// (or their packed name) and marked packed. Same bounds as above.
void PatchModelNames(CCscvTable* texList);
