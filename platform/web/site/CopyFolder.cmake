# Script mode: copies the folder SOURCE into TARGET when it exists (web/ may not have been filled yet).
if(EXISTS "${SOURCE}")
  file(COPY "${SOURCE}/" DESTINATION "${TARGET}")
endif()
