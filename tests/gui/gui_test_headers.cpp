// The precompiled header of the window tests is made with this target.
