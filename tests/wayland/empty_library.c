/* A shared library with none of the functions of the library it stands in for. */
int huevista_empty_library;
