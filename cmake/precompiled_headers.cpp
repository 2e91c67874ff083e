// Compiled only to make the precompiled Qt headers that the Qt libraries and
// programs share (see PrecompiledQt.cmake).
