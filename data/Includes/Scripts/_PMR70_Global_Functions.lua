-- Placeholder of the setup runtime's global functions file.
--
-- A real setup needs the runtime's own _PMR70_Global_Functions.lua in this
-- place. This file only defines the functions that Pellmoor's default scripts
-- call, so that projects built with it load and check their scripts.

-- Called at the end of the "On Shutdown" script: restarts Windows when the
-- installation asked for it. The placeholder never restarts anything.
function g_HandleSystemReboot()
	return false;
end

-- Called by the navigation screens' "On Cancel" scripts: true when the user
-- confirms that the setup should stop.
function g_ConfirmSetupAbort()
	local answer = Dialog.Message("Confirm", "Are you sure you want to cancel the setup?", MB_YESNO, MB_ICONQUESTION);
	return answer == IDYES;
end
