# (filled by the area's build)
