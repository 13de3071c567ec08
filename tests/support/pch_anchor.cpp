// The one source of the targets that hold the tests' precompiled headers: the headers are
// built for it and reused by every test.
