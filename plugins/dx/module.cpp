// The plug-in module: its code and entry points come whole from the plug-in's library.
